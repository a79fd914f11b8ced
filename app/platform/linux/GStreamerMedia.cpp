#include "app/platform/linux/GStreamerMedia.h"

#include "app/platform/linux/GStreamerPlayback.h"
#include "app/platform/linux/LoaderElement.h"

#include <QtConcurrentRun>

#include <mutex>

namespace wrenly {
namespace {

/// A playlist or a session description that poses as a video would have these fetch the addresses it lists.
void disableElementsThatFetch() {
    GList* factories = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODABLE, GST_RANK_MARGINAL);
    for (const GList* item = factories; item; item = item->next) {
        const QByteArray kind =
            gst_element_factory_get_metadata(GST_ELEMENT_FACTORY(item->data), GST_ELEMENT_METADATA_KLASS);
        if (kind.contains("Adaptive") || kind.contains("Network"))
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(item->data), GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(factories);
}

/// Takes seconds on a machine whose plug-ins have not been indexed yet.
void startGStreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        gst_segtrap_set_enabled(FALSE);
        gst_init(nullptr, nullptr);
        // Its log quotes the tags and the bytes of what is played.
        (gst_debug_remove_log_function)(nullptr);
        disableElementsThatFetch();
        registerLoaderElement();
    });
}

} // namespace

GStreamerMedia::~GStreamerMedia() {
    if (started_)
        started_->waitForFinished();
}

std::unique_ptr<Playback> GStreamerMedia::open(const QString& url, std::shared_ptr<ResourceLoader> loader) {
    if (!started_)
        started_ = QtConcurrent::run(startGStreamer);
    return std::make_unique<GStreamerPlayback>(*started_, url, std::move(loader));
}

} // namespace wrenly
