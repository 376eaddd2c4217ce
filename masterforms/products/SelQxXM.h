#pragma once

#include <QString>
#include <QVariant>

#include "PickerBase.h"

class Button2;
class MouseWheel;
class QCheckBox;
class QLabel;
class SearchBox;
class VSFlexGrid;
class clsQxXM;

// The repair-item picker ("pdmqxxm"): the repair-item lines (类型 0) of the repair order that
// the parameter "QxID" names, one grid row each; the chosen line goes back as one clsQxXM, its
// line id as Value and its item code as Text. Validate finds a typed item code among the same
// lines. The search box's ticked fields and the 过滤 box are kept in selfbb/SelQxXM.txt, one
// file for every calling program.
class SelQxXM : public PickerBase
{
    Q_OBJECT

public:
    enum Column {
        ColCode = 0, ColName, ColCraft, ColQuantity, ColPrice, ColRate, ColAmount, ColNature, ColCommission,
        ColProductId, ColLineId, ColumnCount
    };

    explicit SelQxXM(QWidget* parent = nullptr);
    ~SelQxXM() override;

    // IPickerUI
    bool Init(SystemObject* pcSystem, int plProgID, const QString& psHostName) override;
    void Clear() override;
    bool Refresh() override;
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    void setValue(const QVariant& RHS) override;
    void setText(const QString& RHS) override;
    QObject* Objects() override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

    VSFlexGrid* grid() const { return m_grid; }
    SearchBox* searchBox() const { return m_search; }
    double wheelRate() const { return m_rate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void buildControls();
    void setUpGrid();
    void readWheelRate();
    // The repair order of the "QxID" parameter; the last one read when the parameter is absent.
    int repairOrder();
    void choose();
    void search(const QString& text);
    void showAllRows();
    void filterClicked();
    void moveToShownRow(int step);
    void focusSearch();
    void wheelMoved(int position);
    QString stateFile() const;

    clsQxXM* m_record = nullptr;
    MouseWheel* m_wheel = nullptr;
    int m_qxId = 0;
    double m_rate = 5;
    QString m_searched;  // the text the rows were last searched for
    bool m_enterDown = false;  // an Enter that began here, so that its release chooses

    QLabel* m_lblSearch = nullptr;
    SearchBox* m_search = nullptr;
    QCheckBox* m_check = nullptr;
    QCheckBox* m_chkFind = nullptr;
    VSFlexGrid* m_grid = nullptr;
    QLabel* m_lblGrid = nullptr;
    QLabel* m_count = nullptr;
    Button2* m_ok = nullptr;
    Button2* m_cancel = nullptr;
};
