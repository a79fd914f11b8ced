#pragma once

#include "app/platform/Media.h"

#include <gst/gst.h>

#include <string_view>

// The GStreamer source element for `mediaScheme`. It can be read at any offset, so a demuxer takes just what it needs.
namespace wrenly {

/// The name of the element's factory.
inline constexpr std::string_view loaderElementName = "wrenlyloadersrc";

void registerLoaderElement();

/// Gives a new source element the loader that it reads from.
void setLoader(GstElement* element, std::shared_ptr<ResourceLoader> loader);

} // namespace wrenly
