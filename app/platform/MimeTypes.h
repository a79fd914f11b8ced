#pragma once

#include <QString>

#include <optional>

/// What the desktop knows about kinds of files. No file is ever read. Safe on any thread.
namespace wrenly::MimeTypes {

inline constexpr const char* unknown = "application/octet-stream";

/// What follows the last full stop. Empty for a name that has none, or only a leading one.
QString pathExtension(const QString& fileName);

std::optional<QString> forExtension(const QString& extension);

/// By the name's extension, else `unknown`.
QString forFileName(const QString& fileName);

/// Without the full stop.
std::optional<QString> preferredExtension(const QString& mimeType);

enum class Kind { archive, text, spreadsheet, presentation };

/// False for a type that the desktop does not know. An office document is no archive, even if it is stored as one.
bool conformsTo(const QString& mimeType, Kind kind);

} // namespace wrenly::MimeTypes
