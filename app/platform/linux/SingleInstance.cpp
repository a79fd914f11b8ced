/*
 * Lets one process own a name on the session bus and lets others send it requests. The owner
 * exports an Endpoint, whose slots pass each request to the handlers that serve() has set; they
 * call these unchecked, which is why serve() must come before the event loop. On the other side,
 * request() makes a blocking call and turns the reply into true, false or an exception. A
 * pasteboard is written to a memory file by pack(), and unpack() rebuilds it from the descriptor
 * in the message.
 */
#include "app/platform/linux/SingleInstance.h"

#include "app/platform/linux/Bus.h"
#include "core/support/ShownError.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusUnixFileDescriptor>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/mman.h>

#include <algorithm>
#include <array>

namespace wrenly {
namespace {

constexpr QLatin1String busName("example.ardlow.WrenlyNotes");
constexpr QLatin1String objectPath("/example/ardlow/WrenlyNotes");

// With a check every 20 ms, start() looks about 3000 times at most before it gives up.
constexpr std::chrono::seconds startTimeout{60};
constexpr int startPollMilliseconds = 20;

using Formats = QMap<QString, QByteArray>;

/// A pasteboard travels in a file that exists only in memory: the bus limits the size of a message, and shows it to
/// whoever monitors the bus.
QDBusUnixFileDescriptor pack(const QMimeData& pasteboard) {
    Formats formats;
    for (const QString& format : pasteboard.formats())
        formats[format] = pasteboard.data(format);

    QFile file;
    file.open(memfd_create("pasteboard", MFD_CLOEXEC), QIODevice::ReadWrite, QFile::AutoCloseHandle);
    QDataStream stream(&file);
    stream << formats;
    // QFile buffers what it writes, so without the flush the receiver could find the file cut
    // short.
    if (stream.status() != QDataStream::Ok || !file.flush())
        throw ShownError("Couldn't hand over what you shared.");
    // The descriptor object holds a duplicate, so the file may close its own handle on return.
    return QDBusUnixFileDescriptor(file.handle());
}

/// Empty if the file is anything else.
std::unique_ptr<QMimeData> unpack(const QDBusUnixFileDescriptor& descriptor) {
    Formats formats;
    QFile file;
    // The sender's descriptor shares its offset with this one and has left it at the end, hence
    // the seek. A pipe is turned away, since reading it could block.
    if (file.open(descriptor.fileDescriptor(), QIODevice::ReadOnly) && !file.isSequential() && file.seek(0)) {
        QDataStream stream(&file);
        stream >> formats;
    }

    auto pasteboard = std::make_unique<QMimeData>();
    for (const auto& [format, data] : formats.asKeyValueRange())
        pasteboard->setData(format, data);
    return pasteboard;
}

/// False if nobody was there to take the request.
bool request(const QString& method, const QVariantList& arguments, int timeoutMilliseconds) {
    const BusObject instance{QDBusConnection::sessionBus(), busName, objectPath, busName};
    const QDBusMessage reply =
        instance.bus.call(instance.message(method, arguments), QDBus::Block, timeoutMilliseconds);
    switch (QDBusError(reply).type()) {
    case QDBusError::NoError:
        return true;
    // The name has no owner, or its owner no longer offers the object, as when the Endpoint is
    // destroyed before the process leaves the bus.
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownMethod:
        return false;
    // The request may have arrived and even been carried out, so false would be a wrong answer.
    case QDBusError::NoReply:
        throw ShownError("WrenlyNotes quit or stopped responding before it answered.");
    case QDBusError::Failed: // How the running program sends its own message.
        throw ShownError(reply.errorMessage().toStdString());
    default:
        throw std::runtime_error(reply.errorMessage().toStdString());
    }
}

bool hasDisplay() {
    // One of them is enough. QT_QPA_PLATFORM counts because it can select a platform that needs no
    // display.
    return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                               [](const char* name) { return !qEnvironmentVariableIsEmpty(name); });
}

bool isAlive(qint64 pid) {
    // A process that has ended, reaped or not, has no program any more.
    return QFile::exists(QString("/proc/%1/exe").arg(pid));
}

} // namespace

// The slots' names are the method names on the bus and must match the strings given to request().
// The compiler does not notice if they differ.
class SingleInstance::Endpoint : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.ardlow.WrenlyNotes")

public:
    Handlers handlers;

public slots:
    void Show() const { handlers.show(); }

    void Save(const QDBusUnixFileDescriptor& pasteboard) {
        // Keeps Qt from replying when the slot returns. The caller stays blocked until the
        // completion sends its answer.
        setDelayedReply(true);
        // The connection and the message are copied because the context is valid only during the
        // slot. The unpacked pasteboard lives only until save() returns, so the handler must not
        // keep a reference to it.
        handlers.save(*unpack(pasteboard), [bus = connection(), call = message()](const Outcome<>& saved) {
            bus.send(saved ? call.createReply() : call.createErrorReply(QDBusError::Failed, saved.errorMessage()));
        });
    }
};

SingleInstance::SingleInstance() : endpoint_(std::make_unique<Endpoint>()) {}

SingleInstance::~SingleInstance() = default;

std::unique_ptr<SingleInstance> SingleInstance::claim() {
    std::unique_ptr<SingleInstance> instance(new SingleInstance);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return instance;

    // The object comes before the name, so whoever sees the name also finds the object.
    bus.registerObject(objectPath, instance->endpoint_.get(), QDBusConnection::ExportAllSlots);
    const auto reply = bus.interface()->registerService(busName);
    // Only a valid answer that the name is taken counts as another instance. If the bus fails to
    // answer, the claim succeeds.
    if (reply.isValid() && reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return nullptr;
    return instance;
}

void SingleInstance::serve(Handlers handlers) {
    endpoint_->handlers = std::move(handlers);
}

bool RunningInstance::exists() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(busName);
}

bool RunningInstance::start() {
    if (!QDBusConnection::sessionBus().isConnected() || !hasDisplay())
        return false;

    // It must not hold on to the caller's pipes, or a script that reads them would never end.
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return false;

    const QDeadlineTimer deadline(startTimeout);
    while (!exists() && isAlive(pid) && !deadline.hasExpired())
        QThread::msleep(startPollMilliseconds);
    // The name decides, not the child: if that has ended because another process was quicker to
    // claim the name, requests can still be served.
    return exists();
}

void RunningInstance::show() {
    constexpr int usualTimeout = -1;
    if (!request("Show", {}, usualTimeout))
        throw ShownError("WrenlyNotes is quitting. Start it again in a moment.");
}

bool RunningInstance::save(const QMimeData& pasteboard) {
    // Encrypting a large file takes as long as it takes.
    constexpr int noTimeout = std::numeric_limits<int>::max();
    return request("Save", {QVariant::fromValue(pack(pasteboard))}, noTimeout);
}

} // namespace wrenly

#include "SingleInstance.moc"
