/*
 * Asks a modal yes/no question and blocks until it is answered.
 */
#include "yes_no_question.h"

#include <QMessageBox>

namespace velmarch {

bool AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::Yes);
  // Esc counts as No, giving false.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace velmarch
