/*
 * Turns a mover type, size, seat index or die value into a picture name, which most functions here
 * also look up through TTexture::Get.
 */
#include "game/windows/player_textures.h"

#include "engine/render/texture.h"

namespace {

constexpr const char kMoverLetters[] = "dvtpkh";

char MoverLetter(int mover_type, char fallback) {
  // The range check guards the array index: type 7 gives d in PlayerIconName but k in
  // GetMoverIconName.
  return mover_type >= 0 && mover_type < 6 ? kMoverLetters[mover_type] : fallback;
}

}  // namespace

TString PlayerIconName(int mover_type, int size) {
  const char size_letter = size == 0 ? 's' : size == 2 ? 'l' : 'm';
  return TString::Format("menu/ico_%cplayericon_%c", size_letter, MoverLetter(mover_type, 'd'));
}

std::shared_ptr<TTexture> GetPlayerIconTexture(int mover_type, int size) {
  return TTexture::Get(PlayerIconName(mover_type, size), 0);
}

std::shared_ptr<TTexture> GetIconFrameTexture(int player_index) {
  // The 0 is literal, not padding: index 0 gives 01, index 9 would give 010.
  return TTexture::Get(TString::Format("hud/ico_iconframe_0%d", player_index + 1), 0);
}

std::shared_ptr<TTexture> GetPlayerNameTexture(int player_index) {
  return TTexture::Get(TString::Format("hud/ico_lplayername_0%d", player_index + 1), 0);
}

std::shared_ptr<TTexture> GetDiceTexture(int value) {
  return TTexture::Get(TString::Format("hud/ico_dice_0%d", value), 0);
}

TString GetMoverIconName(int mover_type) {
  return TString::Format("interface/menu/ico_mplayericon_%c", MoverLetter(mover_type, 'k'));
}
