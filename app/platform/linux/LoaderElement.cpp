/*
 * Implements a GStreamer source that takes its bytes from a ResourceLoader. registerLoaderElement
 * comes first, then setLoader on each new element, which cannot start without a loader. The base
 * class then asks for size and seekability, answered by a content request, and for blocks, which
 * fill gets with a data request and writes into a buffer from allocate. Loader and URI are
 * attached to the element as named object data, so the type adds no fields to its base.
 */
#include "app/platform/linux/LoaderElement.h"

#include "app/platform/Outcome.h"
#include "core/support/Secret.h"

#include <gst/base/gstbasesrc.h>

#include <algorithm>
#include <array>

namespace wrenly {
namespace {

constexpr const char* loaderKey = "wrenly-loader";
constexpr const char* uriKey = "wrenly-uri";
constexpr guint blockSize = 64 * 1024;

using SharedLoader = std::shared_ptr<ResourceLoader>;

// Relies on start, which fails for an element that has no loader.
ResourceLoader& loaderOf(GstBaseSrc* source) {
    return **static_cast<SharedLoader*>(g_object_get_data(G_OBJECT(source), loaderKey));
}

LoadingRequest::ContentInformation contentInformation(GstBaseSrc* source) {
    LoadingRequest request;
    request.contentInformationRequest = LoadingRequest::ContentInformation{};
    loaderOf(source).answer(request);
    return request.contentInformationRequest.value_or(LoadingRequest::ContentInformation{});
}

/// The player's buffers hold plain bytes of the attachment, so they are the program's own, and wiped when freed.
GstFlowReturn allocate(GstBaseSrc*, guint64, guint size, GstBuffer** buffer) {
    // For a size of 0 the block has 1 byte, of which the buffer shows 0. The buffer owns the
    // block, and the whole of it is wiped, however little was filled.
    auto* block = new std::vector<guint8>(std::max(size, 1U)); // Wrapped memory may not be null.
    *buffer =
        gst_buffer_new_wrapped_full(GstMemoryFlags{}, block->data(), block->size(), 0, size, block, [](gpointer kept) {
            auto* freed = static_cast<std::vector<guint8>*>(kept);
            wipe(freed->data(), freed->size());
            delete freed;
        });
    return GST_FLOW_OK;
}

gboolean start(GstBaseSrc* source) {
    gst_base_src_set_blocksize(source, blockSize);
    return g_object_get_data(G_OBJECT(source), loaderKey) != nullptr;
}

gboolean isSeekable(GstBaseSrc* source) {
    return contentInformation(source).isByteRangeAccessSupported;
}

gboolean getSize(GstBaseSrc* source, guint64* size) {
    *size = static_cast<guint64>(contentInformation(source).contentLength);
    return TRUE;
}

void postError(GstBaseSrc* source, const std::exception_ptr& error) {
    // The message takes ownership of the text and frees it, hence the copy.
    gchar* description = g_strdup(qUtf8Printable(Outcome<>(error).errorMessage()));
    gst_element_message_full(GST_ELEMENT(source), GST_MESSAGE_ERROR, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ,
                             description, nullptr, "", "", 0);
}

GstFlowReturn fill(GstBaseSrc* source, guint64 offset, guint length, GstBuffer* buffer) {
    // The loader may respond in pieces, each of which goes behind the last: after 40000 bytes, the
    // next 25536 start at 40000. What exceeds the buffer is cut off by gst_buffer_fill.
    gsize filled = 0;
    LoadingRequest request;
    request.dataRequest = {
        .requestedOffset = static_cast<std::int64_t>(offset),
        .requestedLength = length,
        .respond = [&](ByteView bytes) { filled += gst_buffer_fill(buffer, filled, bytes.data(), bytes.size()); }};
    // The pad flushes when the element is stopped or seeks, and the loader can then give up a long
    // answer.
    request.isCancelled = [source] { return GST_PAD_IS_FLUSHING(GST_BASE_SRC_PAD(source)); };
    loaderOf(source).answer(request);

    if (request.error) {
        postError(source, request.error);
        return GST_FLOW_ERROR;
    }
    // Comes before the count is looked at, because a cancelled request that filled nothing would
    // otherwise pass for the end of the stream.
    if (request.isCancelled())
        return GST_FLOW_FLUSHING;
    // The last block is mostly short. Of 100000 bytes, the one at 65536 holds 34464 and ends at
    // 100000; a read from there fills 0 and gives the end of the stream.
    gst_buffer_set_size(buffer, static_cast<gssize>(filled));
    GST_BUFFER_OFFSET(buffer) = offset;
    GST_BUFFER_OFFSET_END(buffer) = offset + filled;
    return filled == 0 && length > 0 ? GST_FLOW_EOS : GST_FLOW_OK;
}

void initialiseClass(gpointer type, gpointer) {
    GstElementClass* element = GST_ELEMENT_CLASS(type);
    gst_element_class_set_static_metadata(element, "Resource loader", "Source", "Reads from the program's own loader",
                                          "WrenlyNotes");
    // The template keeps a reference of its own, so this one is given back below.
    GstCaps* anything = gst_caps_new_any();
    // The base class looks its pad template up by the name "src".
    gst_element_class_add_pad_template(element, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, anything));
    gst_caps_unref(anything);

    GstBaseSrcClass* source = GST_BASE_SRC_CLASS(type);
    source->start = start;
    source->is_seekable = isSeekable;
    source->get_size = getSize;
    source->alloc = allocate;
    source->fill = fill;
}

void initialiseUriHandler(gpointer interface, gpointer) {
    // Static, because get_protocols hands out a pointer to it. The null ends the list.
    static constexpr std::array<const gchar*, 2> schemes{mediaScheme, nullptr};
    auto* handler = static_cast<GstURIHandlerInterface*>(interface);
    handler->get_type = [](GType) { return GST_URI_SRC; };
    handler->get_protocols = [](GType) { return schemes.data(); };
    handler->get_uri = [](GstURIHandler* self) {
        return g_strdup(static_cast<const gchar*>(g_object_get_data(G_OBJECT(self), uriKey)));
    };
    handler->set_uri = [](GstURIHandler* self, const gchar* uri, GError**) -> gboolean {
        g_object_set_data_full(G_OBJECT(self), uriKey, g_strdup(uri), g_free);
        return TRUE;
    };
}

} // namespace

// To be called once, since a type name can be registered only once. The URI interface has to be
// added before the element is registered, which is when the factory notes the schemes.
void registerLoaderElement() {
    const GType type = g_type_register_static_simple(GST_TYPE_BASE_SRC, "WrenlyLoaderSrc", sizeof(GstBaseSrcClass),
                                                     initialiseClass, sizeof(GstBaseSrc), nullptr, GTypeFlags{});
    const GInterfaceInfo uriHandler{initialiseUriHandler, nullptr, nullptr};
    g_type_add_interface_static(type, GST_TYPE_URI_HANDLER, &uriHandler);
    gst_element_register(nullptr, std::string(loaderElementName).c_str(), GST_RANK_PRIMARY, type);
}

void setLoader(GstElement* element, std::shared_ptr<ResourceLoader> loader) {
    // The element holds a shared pointer on the heap, freed with the element or when another
    // loader replaces it.
    g_object_set_data_full(G_OBJECT(element), loaderKey, new SharedLoader(std::move(loader)),
                           [](gpointer kept) { delete static_cast<SharedLoader*>(kept); });
}

} // namespace wrenly
