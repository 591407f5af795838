/*
 * Writes the user's desktop entry and icon and runs xdg-mime to read or change the default
 * application for PDF files. Setting the default chains three steps: install the files, run the
 * xdg-mime command that sets it, then query to see what is really in force. Both xdg-mime uses go
 * through one helper that turns a child process into a future, so the caller's event loop keeps
 * running. Failures come back as false or an empty optional. The stored environment decides both
 * where the files go and what the child process sees.
 */
#include "Runner/default_viewer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPromise>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace zarn::runner {

namespace {

// The program as an Exec argument: quoted, with the characters that quoting reserves
// escaped, then escaped once more as a key-file string.
QString execArgument(const QString& program) {
  // Two passes, in this order: the loop puts a backslash before reserved characters, then the
  // replace doubles the backslashes, including those just added. So a$b becomes a\$b and then
  // a\\$b, and a single backslash in the path ends as four. A percent sign is doubled because Exec
  // uses it to start field codes such as %f.
  QString quoted;
  for (const QChar c : program) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'%', QStringLiteral("%%"));
  return u'"' + quoted + u'"';
}

QFuture<bool> ready(bool value) { return QtFuture::makeReadyFuture(value); }

}  // namespace

QString desktopEntry(const QString& program) {
  // A single arg() call fills %1 and does not scan the inserted text again, so percent signs in
  // the program's path survive. The %f has no digit, so arg() leaves it for the desktop to
  // replace.
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Zarn\n"
             "GenericName=PDF Toolbox\n"
             "GenericName[es]=Caja de herramientas PDF\n"
             "Comment=Read, fill in, edit and convert PDF files\n"
             "Comment[es]=Lee, rellena, edita y convierte archivos PDF\n"
             "Exec=%1 %f\n"
             "Icon=zarn\n"
             "Terminal=false\n"
             "Categories=Office;Viewer;\n"
             "MimeType=application/pdf;\n"
             "Keywords=PDF;Viewer;Merge;Split;OCR;\n"
             "StartupNotify=true\n")
      .arg(execArgument(program));
}

QString userDataHome(const QProcessEnvironment& environment) {
  // A relative value is ignored like an empty one, and HOME is read from the given environment
  // before the process's own home folder is tried.
  const QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
  if (!data.isEmpty() && QDir::isAbsolutePath(data)) return data;
  return environment.value(QStringLiteral("HOME"), QDir::homePath()) +
         QStringLiteral("/.local/share");
}

DefaultViewer::DefaultViewer(QProcessEnvironment environment, QString program, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), program_(std::move(program)) {}

QFuture<std::optional<QString>> DefaultViewer::xdgMime(const QStringList& arguments) {
  auto promise = std::make_shared<QPromise<std::optional<QString>>>();
  promise->start();
  QFuture<std::optional<QString>> future = promise->future();
  auto* process = new QProcess(this);
  process->setProcessEnvironment(environment_);
  process->setProgram(QStringLiteral("xdg-mime"));
  process->setArguments(arguments);
  process->setStandardInputFile(QProcess::nullDevice());
  // Exit, failed start and timeout can all end here, and the first one wins. The process is
  // disconnected before kill() so its end is not reported again, and deleted later because this
  // may run inside one of its own signals.
  auto settle = [promise, process](std::optional<QString> output) {
    if (promise->future().isFinished()) return;
    promise->addResult(std::move(output));
    promise->finish();
    process->disconnect();
    if (process->state() != QProcess::NotRunning) process->kill();
    process->deleteLater();
  };
  connect(process, &QProcess::finished, this, [process, settle](int code, QProcess::ExitStatus status) {
    // A successful run that prints nothing yields an empty string, which callers can tell from the
    // nullopt of a failure.
    if (status != QProcess::NormalExit || code != 0) return settle(std::nullopt);
    settle(QString::fromUtf8(process->readAllStandardOutput()));
  });
  // A process that fails to start emits no finished signal, so that case is settled here; a crash
  // arrives through finished.
  connect(process, &QProcess::errorOccurred, this, [settle](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) settle(std::nullopt);
  });
  // With the process as context, the timer is dropped once the process is deleted.
  QTimer::singleShot(kTimeoutMs, process, [settle] { settle(std::nullopt); });
  process->start();
  return future;
}

QFuture<bool> DefaultViewer::isDefault() {
  return xdgMime({QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")})
      .then(this, [](const std::optional<QString>& output) {
        // Trimming removes the line end xdg-mime prints after the name.
        return output && output->trimmed() == kDesktopEntryName;
      });
}

bool DefaultViewer::installEntry() const {
  const QString data = userDataHome(environment_);
  const QString applications = data + QStringLiteral("/applications");
  const QString icons = data + QStringLiteral("/icons/hicolor/512x512/apps");
  if (!QDir().mkpath(applications)) return false;
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves
  // an earlier entry intact.
  QSaveFile entry(applications + u'/' + kDesktopEntryName);
  if (!entry.open(QIODevice::WriteOnly)) return false;
  entry.write(desktopEntry(program_).toUtf8());
  if (!entry.commit()) return false;
  // The icon helps menus and file managers; the entry works without it.
  QFile logo(QStringLiteral(":/assets/images/logo.png"));
  if (QDir().mkpath(icons) && logo.open(QIODevice::ReadOnly)) {
    QSaveFile icon(icons + QStringLiteral("/zarn.png"));
    if (icon.open(QIODevice::WriteOnly)) {
      icon.write(logo.readAll());
      icon.commit();
    }
  }
  return true;
}

QFuture<bool> DefaultViewer::setDefault() {
  if (!installEntry()) return ready(false);
  // An exit code of 0 is not taken as proof: the answer comes from a fresh query. The two runs
  // follow one another, so the time limits add up to about 30 seconds. Both branches return a
  // future, which unwrap() flattens.
  return xdgMime({QStringLiteral("default"), kDesktopEntryName, QStringLiteral("application/pdf")})
      .then(this, [this](const std::optional<QString>& output) {
        if (!output) return ready(false);
        return isDefault();
      })
      .unwrap();
}

}  // namespace zarn::runner
