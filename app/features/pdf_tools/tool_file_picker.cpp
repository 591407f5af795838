#include "features/pdf_tools/tool_file_picker.h"

namespace zarn {

QFuture<std::optional<platform::PickedFile>> ToolFilePicker::pickFile(
    platform::FileType type, const QStringList& extensions) {
  return platform::fileDialogs()
      .pickFiles(type, extensions, false)
      .then([](const QList<platform::PickedFile>& files) -> std::optional<platform::PickedFile> {
        if (files.isEmpty()) return std::nullopt;
        return files.first();
      });
}

QFuture<QList<platform::PickedFile>> ToolFilePicker::pickFiles(platform::FileType type,
                                                               const QStringList& extensions) {
  return platform::fileDialogs().pickFiles(type, extensions, true);
}

}  // namespace zarn
