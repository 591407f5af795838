// Sharing through the desktop: without a portal on the session bus the file goes to
// xdg-email --attach; a failing xdg-email fails the share. The viewer writes the document
// to the temporary folder first and anchors the sheet at the control that asked.
#include "desktop_test_util.h"

#include "core/platform/sharing.h"
#include "core/platform/sharing_fake.h"
#include "features/viewer/desktop/desk_bars.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace zarn {
namespace {

// An xdg-email of our own first on PATH: it notes its arguments and exits with `code`.
class FakeXdgEmail {
public:
  explicit FakeXdgEmail(int code) : oldPath_(qgetenv("PATH")), oldBus_(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
    const QString script = dir_.filePath(QStringLiteral("xdg-email"));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir_.filePath(QStringLiteral("args")).toUtf8() + "\"\nexit " +
               QByteArray::number(code) + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", dir_.path().toUtf8() + ":" + oldPath_);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zarn-test-bus");  // no portal
  }
  ~FakeXdgEmail() {
    qputenv("PATH", oldPath_);
    qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus_);
  }
  QStringList arguments() const {
    return QString::fromUtf8(test::readFile(dir_.filePath(QStringLiteral("args")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

private:
  QTemporaryDir dir_;
  QByteArray oldPath_;
  QByteArray oldBus_;
};

TEST(DesktopSharing, AttachesTheFileWithXdgEmailAndReportsItsFailure) {
  QTemporaryDir dir;
  const QString path = test::writeFile(dir, QStringLiteral("report.pdf"), test::numberedPdf(1));
  platform::DesktopSharing sharing;
  {
    FakeXdgEmail mail(0);
    QFuture<void> shared = sharing.shareFile(path, QStringLiteral("application/pdf"), QStringLiteral("report.pdf"), {});
    ASSERT_TRUE(test::spinUntil([&] { return shared.isFinished(); }));
    EXPECT_NO_THROW(shared.waitForFinished());
    EXPECT_EQ(mail.arguments(), (QStringList{QStringLiteral("--attach"), path}));
  }
  {
    FakeXdgEmail mail(3);  // xdg-email's "a required tool could not be found"
    QFuture<void> shared = sharing.shareFile(path, QStringLiteral("application/pdf"), QStringLiteral("report.pdf"), {});
    ASSERT_TRUE(test::spinUntil([&] { return shared.isFinished(); }));
    EXPECT_ANY_THROW(shared.waitForFinished());
  }
  QFuture<void> missing = sharing.shareFile(dir.filePath(QStringLiteral("gone.pdf")), QStringLiteral("application/pdf"),
                                            QStringLiteral("gone.pdf"), {});
  ASSERT_TRUE(test::spinUntil([&] { return missing.isFinished(); }));
  EXPECT_ANY_THROW(missing.waitForFinished());
}

TEST(DesktopSharing, TheTopBarsShareButtonAnchorsTheSheetAtItself) {
  test::DesktopFixture fixture;
  platform::FakeSharing sharing;
  auto screen = fixture.show(test::bookmarkedArgs(), QSize(1280, 820));
  ASSERT_TRUE(test::waitReady(*screen));
  QAbstractButton* share = screen->deskTopBar()->shareButton();
  // Where the button is when clicked: the busy line then pushes the bars down a little.
  const QRect at(share->mapTo(screen.get(), QPoint(0, 0)), share->size());
  QTest::mouseClick(share, Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return sharing.offers.size() == 1; }));
  EXPECT_EQ(sharing.offers[0].anchor, at);
  EXPECT_EQ(test::readFile(sharing.offers[0].path), screen->state().args.bytes.value());

  // A share that fails is reported, and the next one may run.
  ASSERT_TRUE(test::spinUntil([&] { return !screen->state().busy; }));
  sharing.fail = true;
  screen->share();
  EXPECT_TRUE(test::spinUntil([&] {
    SnackBar* bar = currentSnackBar(screen.get());
    return bar && bar->text() == l10n().viewerActionFailed();
  }));
  EXPECT_TRUE(test::spinUntil([&] { return !screen->state().busy; }));
}

}  // namespace
}  // namespace zarn
