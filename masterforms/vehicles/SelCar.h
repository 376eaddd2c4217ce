#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "PickerBase.h"
#include "Recordset.h"

class GridHelper;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class SqlCommand;
class VSFlexGrid;
class clsWldw;

// The vehicle picker ("pdmcar"): every vehicle whose owner is an active partner at leaf level,
// narrowed by contact type, searched or filtered as the user types; the choice goes back as one
// clsWldw record. Validate resolves a typed plate or frame number without showing the picker;
// where the plate names several vehicles, the picker shows them alone for the clerk to choose.
class SelCar : public PickerBase
{
    Q_OBJECT

public:
    enum Column { ColId = 0, ColPlate = 1, ColOwnerId = 14, ColTypeId = 15, ColumnCount = 16 };

    explicit SelCar(QWidget* parent = nullptr);
    ~SelCar() override;

    // IPickerUI
    bool Init(SystemObject* pcSystem, int plProgID, const QString& psHostName) override;
    bool Refresh() override;
    void setText(const QString& RHS) override;
    QObject* Objects() override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

    VSFlexGrid* grid() const { return m_grid; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void buildControls();
    void setUpGrid();
    void buildStaffList();
    void reloadPicker();
    void fillContactTypes();
    void loadVehicleList();
    void findInList();
    void filterList();
    void searchChanged();
    void filterClicked();
    void confirmChoice();
    void requestForm(bool edit);
    void askSearchColumns();
    void parseSearchColumns();
    // The vehicles whose plate has the key of `typed`, or whose frame number it is, in the order of
    // their keys; an invalid set, told, when the read fails.
    Recordset readTyped(const QString& typed);
    // The picker's window with the list narrowed to `ids`, for the clerk to choose the vehicle of
    // the plate, as typed and seen; false (and no vehicle) when the clerk cancels or the list
    // cannot be read.
    bool chooseAmong(const QList<qint64>& ids, const QString& typed);
    QString layoutFile() const;
    // The owner conditions of the vehicles the picker offers, as one predicate: active leaf
    // partners, the user's staff rights and the picker's "属性" and "类型" parameters; values are
    // bound.
    QString offered(QVariantMap& values) const;

    GridHelper* m_gridHelper = nullptr;
    clsWldw* m_record = nullptr;
    QString m_staff;  // comma-separated employee ids; empty: no restriction
    QList<int> m_searchColumns;
    bool m_loaded = false;

    QLineEdit* m_search = nullptr;
    QCheckBox* m_filter = nullptr;
    QCheckBox* m_whole = nullptr;
    QComboBox* m_types = nullptr;
    VSFlexGrid* m_grid = nullptr;
    QLineEdit* m_columns = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
