/*
 * Ties each editor class to the text identifier it is registered under, then installs the
 * print-file handler. The identifiers of oeditrpt and oEditRpt differ in prefix as well as letter
 * case.
 */
#include "ReportEditorClasses.h"

#include "ClassRegistrar.h"
#include "alert/oalert.h"
#include "oEditRpt.h"
#include "oReport.h"
#include "oeditrpt.h"
#include "oquery.h"
#include "print/PrintPreview.h"

void registerReportEditorClasses(ClassRegistrar& registrar)
{
    registrar.add<oReport>(QStringLiteral("vqEdit.oReport"));
    registrar.add<oeditrpt>(QStringLiteral("vqEdit.oeditrpt"));
    registrar.add<oEditRpt>(QStringLiteral("vqReportCtl.oEditRpt"));
    registrar.add<oquery>(QStringLiteral("vqEdit.oquery"));
    registrar.add<oalert>(QStringLiteral("vqEdit.oalert"));
    PrintPreview::installAsPrintFileHandler();
}
