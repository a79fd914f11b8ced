#pragma once

namespace wrenly {

/// Brings the one About window forward, opening it if need be.
void showAboutPanel();

} // namespace wrenly
