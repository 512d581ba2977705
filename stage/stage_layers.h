// Physics layers and tags of the stage pieces. The fighter's ground test looks for fixed
// ground on kLayerGround and for surfaces that carry it (it rides them as a child) on
// kLayerCarrier; trap volumes sit on kLayerTrap.
#pragma once

namespace gameplay::stage_layers {

inline constexpr int kLayerGround = 8;   // the ground and still platforms
inline constexpr int kLayerCarrier = 9;  // moving platforms
inline constexpr int kLayerTrap = 14;    // fire and electric damage volumes
inline constexpr const char* kTagGround = "Ground";
inline constexpr const char* kTagLedge = "Ledge";

}  // namespace gameplay::stage_layers
