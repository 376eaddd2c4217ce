#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
struct ChannelProvider;

// The pieces both channels' settings and send windows are built of, so that the four windows
// share one layout.
namespace ChannelWindowParts {

// The header band: a title, "短信服务商：" and the provider's company, and the small "提示" label when asked.
QWidget* headerBand(QWidget* parent, const QStringList& titles, const ChannelProvider& provider, bool withHint);

// txt(index) with its label in the grid row; masked boxes show typed characters as "*".
QLineEdit* accountBox(QGridLayout* grid, int row, int index, const QString& label, bool masked);

// TelNum_Text or SendSms_Text with its label in the grid row: several lines, vertical scroll bar.
QPlainTextEdit* messageBox(QGridLayout* grid, int row, const QString& name, const QString& label);

// The note under the message boxes: numbers separated by commas, the signature required.
QLabel* note(QWidget* parent);

QPushButton* button(QWidget* parent, const QString& name, const QString& caption);

// The one-line hint for results and refusals (lblHint).
QLabel* hintLine(QWidget* parent);

} // namespace ChannelWindowParts
