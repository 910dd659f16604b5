// A dialog opened without a port option serves on 8182 at once; run under a CTest lock on that port.
#include <QSpinBox>
#include <QtTest>

#include "brantovel_dlg.h"
#include "loopback_http.h"

namespace velmarch::test {

class DefaultPortTest : public QObject {
  Q_OBJECT

 private slots:
  void opensServingOnPort8182();
};

void DefaultPortTest::opensServingOnPort8182() {
  if (!PortIsFree(CBrantovelDlg::kDefaultPort)) QSKIP("another program holds port 8182");
  CBrantovelDlg dialog;
  dialog.show();

  QCOMPARE(dialog.ServerPort(), CBrantovelDlg::kDefaultPort);
  auto* port = dialog.findChild<QSpinBox*>(QStringLiteral("IDC_PORT"));
  QVERIFY(port != nullptr);
  QCOMPARE(port->text(), QStringLiteral("8182"));
  QVERIFY(!port->isEnabled());
  QCOMPARE(GetBody(CBrantovelDlg::kDefaultPort, "/state"), std::optional<std::string>("0 0 0 0 0"));

  dialog.reject();
  QVERIFY(PortIsFree(CBrantovelDlg::kDefaultPort));
}

}  // namespace velmarch::test

QTEST_MAIN(velmarch::test::DefaultPortTest)
#include "default_port_test.moc"
