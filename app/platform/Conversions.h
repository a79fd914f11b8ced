#pragma once

#include "core/support/Files.h"
#include "core/support/Uuid.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Between the core's types and Qt's.
namespace wrenly {

/// Unlike `QString::fromUtf8`, this keeps a leading byte-order mark, which is part of a note's text.
QString toQString(std::string_view utf8);
QString toQString(const Uuid& id);

QString pathToQString(const Path& path);
Path toPath(const QString& path);

QByteArray toQByteArray(ByteView bytes);
ByteView asBytes(const QByteArray& bytes);

QDateTime toQDateTime(Date date);

} // namespace wrenly
