#pragma once

#include "app/platform/Media.h"

#include <gst/gst.h>

// The GStreamer source element for `mediaScheme`. It can be read at any offset, so a demuxer takes just what it needs.
namespace wrenly {

void registerLoaderElement();

/// Gives a new source element the loader that it reads from.
void setLoader(GstElement* element, std::shared_ptr<ResourceLoader> loader);

} // namespace wrenly
