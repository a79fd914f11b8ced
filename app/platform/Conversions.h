#pragma once

#include "core/support/Files.h"
#include "core/support/Uuid.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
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

/// Lets go of bytes or pixels that held something secret. They are wiped unless another copy still shares them, whose
/// holder is then the last and the one to call this.
void releaseSecret(QByteArray& bytes);
void releaseSecret(QImage& image);
ByteView asBytes(const QByteArray& bytes);

QDateTime toQDateTime(Date date);

} // namespace wrenly
