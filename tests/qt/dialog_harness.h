// The real operator dialog with a hand-set clock and a scripted operator, for Qt Test.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>

#include <functional>

#include "brantovel_dlg.h"
#include "manual_clock.h"

namespace velmarch::test {

// Answers the period question as told and remembers what it was asked.
struct ScriptedOperator {
  bool answer = true;
  int questions = 0;
  QString text;
  QString caption;
  // Runs while the question is open, before the answer is given.
  std::function<void()> whileAsked;

  YesNoQuestion Question() {
    return [this](QWidget*, const QString& asked, const QString& title) {
      ++questions;
      text = asked;
      caption = title;
      if (whileAsked) whileAsked();
      return answer;
    };
  }
};

// A control of the dialog by its identifier; aborts the test program when it is missing.
template <class Control>
Control* Find(QWidget& dialog, const char* name) {
  auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

// The modal box of the given type once it is open; null when none opens within the test's wait.
template <class Box>
Box* WaitForModal() {
  Box* box = nullptr;
  if (QTest::qWaitFor([&] { return (box = qobject_cast<Box*>(QApplication::activeModalWidget())); })) return box;
  // Should the box open after all, once this caller has given up, close it: the test then fails
  // instead of hanging in a modal loop that nobody answers.
  auto* sweeper = new QTimer(qApp);
  QObject::connect(sweeper, &QTimer::timeout, sweeper, [sweeper] {
    if (auto* late = qobject_cast<Box*>(QApplication::activeModalWidget())) {
      late->reject();
      sweeper->deleteLater();
    }
  });
  sweeper->start(50);
  return nullptr;
}

// Turns the mouse wheel over a control as the window system does: the event goes to the child under
// the pointer, may give the focus on its way, and passes on to the parents while it is ignored.
inline void TurnWheel(QWidget* control, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPoint centre = control->rect().center();
  QWidget* target = control->childAt(centre);
  if (target == nullptr) target = control;
  const QPointF position = target->mapFrom(control, centre);
  QWheelEvent wheel(position, target->mapToGlobal(position), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(target, &wheel);  // sendEvent would clear the spontaneous flag
}

// Clicks the up or the down arrow of a spin box.
inline void ClickArrow(QSpinBox* field, bool up, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QStyleOptionSpinBox option;
  option.initFrom(field);
  option.subControls = QStyle::SC_All;
  option.buttonSymbols = field->buttonSymbols();
  option.frame = field->hasFrame();
  const QRect arrow = field->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                     up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, field);
  QTest::mouseClick(field, Qt::LeftButton, modifiers, arrow.center());
}

// The match without its teams and events (kick-offs and goals among them), for the tests of its
// clock and scores.
inline MatchState WithoutRecords(MatchState match) {
  match.teams = nullptr;
  match.events = nullptr;
  return match;
}

// The dialog under test; its server takes a port the system picks, so tests never collide.
struct DialogHarness {
  ManualClock clock;
  ScriptedOperator answers;
  CBrantovelDlg dialog{0, clock.Source(), answers.Question()};

  QSpinBox* Field(const char* name) { return Find<QSpinBox>(dialog, name); }
  QComboBox* PeriodBox() { return Find<QComboBox>(dialog, "IDC_PERIOD"); }
  QLineEdit* ClockFace() { return Find<QLineEdit>(dialog, "IDC_CLOCK"); }

  // Picks a period-box entry as the operator does, which asks and publishes.
  void Choose(int index) {
    PeriodBox()->setCurrentIndex(index);
    emit PeriodBox()->activated(index);
  }
  // Delivers one timer event with an id the dialog never started.
  void Tick() {
    QTimerEvent event(9999);
    QCoreApplication::sendEvent(&dialog, &event);
  }
  // The values of the four start-time fields: hour, minute, second, tenths.
  QList<int> StartFields() {
    return {Field("IDC_START_HOUR")->value(), Field("IDC_START_MIN")->value(), Field("IDC_START_SEC")->value(),
            Field("IDC_START_TENTHS")->value()};
  }
};

}  // namespace velmarch::test
