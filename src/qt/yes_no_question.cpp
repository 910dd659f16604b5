#include "yes_no_question.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace velmarch {
namespace {

// A question without Cancel: neither Esc nor the window system's close box answers it. Closing it
// from the program (QWidget::close, as a termination signal does) still answers No.
class YesNoBox final : public QMessageBox {
 public:
  // Question icon, Yes and No, Yes the default, and no close box.
  YesNoBox(QWidget* owner, const QString& text, const QString& caption)
      : QMessageBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner) {
    setDefaultButton(QMessageBox::Yes);
    // QMessageBox always asks for a close button; without the customise hint the request is ignored.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  }

 protected:
  // Esc, which a message box takes for its escape button (No), does nothing.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

  // The window system's close request comes as a spontaneous event; the program's own does not.
  void closeEvent(QCloseEvent* event) override {
    if (event->spontaneous()) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }
};

}  // namespace

// Shows the question modally over its owner and waits for the answer.
bool AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
  YesNoBox box(owner, text, caption);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace velmarch
