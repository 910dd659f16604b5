// A modal yes/no question owned by a window; the dialog takes it as a parameter so tests can answer.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmarch {

// True when the operator answers Yes.
using YesNoQuestion = std::function<bool(QWidget* owner, const QString& text, const QString& caption)>;

// Asks with a real message box: question icon, Yes and No, Yes the default; Esc and the close box
// do not answer it.
bool AskYesNo(QWidget* owner, const QString& text, const QString& caption);

}  // namespace velmarch
