/*
 * Checks PDF bytes with the external qpdf tool, so the tests get an opinion independent of the
 * app's own PDF code. Both functions write the bytes to a file in a temporary folder, run qpdf on
 * it and read its output; the folder vanishes when they return.
 */
#include "viewer_test_util.h"

#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace zarn::test {

QMap<QString, QJsonObject> qpdfFormFields(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("form.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"), path});
  QMap<QString, QJsonObject> fields;
  // qpdf exits with 3 when it only has warnings, and its JSON is still usable then.
  if (run.exitCode != 0 && run.exitCode != 3) return fields;
  const QJsonObject root = QJsonDocument::fromJson(run.out).object();
  for (const QJsonValue& value : root.value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray()) {
    QJsonObject field = value.toObject();
    // Text strings come as "u:<text>"; names keep their slash.
    const QString text = field.value(QStringLiteral("value")).toString();
    // For example "u:Grace" is stored as "Grace".
    if (text.startsWith(QStringLiteral("u:"))) field.insert(QStringLiteral("value"), text.mid(2));
    // Fields sharing a full name collapse into one entry, the last one read.
    fields.insert(field.value(QStringLiteral("fullname")).toString(), field);
  }
  return fields;
}

bool qpdfChecks(const QByteArray& pdf, QString* report) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("check.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
  if (report) *report = QString::fromUtf8(run.out + run.err);
  // Stricter than the field reader: warnings, exit code 3, also count as failure here.
  return run.exitCode == 0;
}

}  // namespace zarn::test
