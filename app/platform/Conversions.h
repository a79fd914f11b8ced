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

/// For plain bytes of an attachment: the copy, with `plain` wiped and emptied.
QByteArray takeSecret(Bytes& plain);

/// Lets go of bytes that held something secret. They are wiped unless another copy still shares them, whose holder is
/// then the last and the one to call this.
void releaseSecret(QByteArray& bytes);
ByteView asBytes(const QByteArray& bytes);

QDateTime toQDateTime(Date date);

} // namespace wrenly
