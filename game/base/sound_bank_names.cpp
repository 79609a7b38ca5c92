/*
 * Holds the asset names behind the sound indices and looks one up by its index. The names lie in
 * two lists because the sound bank loads them into two separate maps. An index is nothing but a
 * position: the second list carries on counting where the first ends, and no number is stored
 * beside a name. The order is therefore part of the interface, and moving a name changes what
 * callers hear for an index they already use.
 */
#include "game/base/sound_bank_names.h"

// Folder, file and group spelled once per folder; the names are plain string
// literals, so the lists stay constant data.
#define KESTRANE_SFX(folder, file) "audio/sfx/second_batch/" folder file "?group=1000"
// Both macros rely on the compiler joining adjacent string literals, so their arguments must be
// literals, not variables. The folder brings its own closing slash: "board/deal/" with
// "sfx_deal.ogg" gives "audio/sfx/second_batch/board/deal/sfx_deal.ogg?group=1000", and an empty
// folder puts the file directly under second_batch. Music takes no folder and carries another
// group number.
#define KESTRANE_MUSIC(file) "audio/music/second_batch/" file "?group=1001"

// The extra element is the closing null, which marks the end for a reader that is given the list
// without its count. It is not a sound and has no index.
const char* const kSoundBankFirstNames[kSoundBankFirstCount + 1] = {
    KESTRANE_SFX("interface/", "sfx_ok.ogg"),  // 0
    KESTRANE_MUSIC("in_game_altFUNKY.ogg"),    // 1, the in-game music
    nullptr,
};

// The position here is the index less the size of the first list, which is 2: index 28 is element
// 26, "sfx_dice1.ogg". Add a name at the end, before the null, and raise the count with it; one
// put in the middle shifts all the indices after it. A name too many for the count fails to
// compile, but one too few compiles and leaves a null in the last sound's place. A file may stand
// under several indices: "sfx_over.ogg" is both 81 and 87, and "sfx_ok.ogg" is 85 here and 0 in
// the first list.
const char* const kSoundBankSecondNames[kSoundBankSecondCount + 1] = {
    // 2 to 9
    KESTRANE_SFX("board/auction/", "sfx_auctionend.ogg"),
    KESTRANE_SFX("board/auction/", "sfx_auctionstart.ogg"),
    KESTRANE_SFX("board/auction/", "sfx_bid1.ogg"),
    KESTRANE_SFX("board/auction/", "sfx_bid2.ogg"),
    KESTRANE_SFX("board/auction/", "sfx_bid3.ogg"),
    KESTRANE_SFX("board/auction/", "sfx_bid4.ogg"),
    KESTRANE_SFX("board/auction/", "sfx_bid5.ogg"),
    KESTRANE_SFX("board/auction/", "sfx_count.ogg"),
    // 10 to 21
    KESTRANE_SFX("board/building/", "sfx_bld_railroad.ogg"),
    KESTRANE_SFX("board/building/", "sfx_bld_skyscrapper.ogg"),
    KESTRANE_SFX("board/building/", "sfx_bld_stadium.ogg"),
    KESTRANE_SFX("board/building/", "sfx_bld_tower.ogg"),
    KESTRANE_SFX("board/building/", "sfx_bonus.ogg"),
    KESTRANE_SFX("board/building/", "sfx_construc4.ogg"),
    KESTRANE_SFX("board/building/", "sfx_construct1.ogg"),
    KESTRANE_SFX("board/building/", "sfx_construct2.ogg"),
    KESTRANE_SFX("board/building/", "sfx_construct3.ogg"),
    KESTRANE_SFX("board/building/", "sfx_demo1.ogg"),
    KESTRANE_SFX("board/building/", "sfx_demo2.ogg"),
    KESTRANE_SFX("board/building/", "sfx_hazard.ogg"),
    // 22 to 27
    KESTRANE_SFX("board/deal/", "sfx_counter.ogg"),
    KESTRANE_SFX("board/deal/", "sfx_deal.ogg"),
    KESTRANE_SFX("board/deal/", "sfx_drag.ogg"),
    KESTRANE_SFX("board/deal/", "sfx_drop.ogg"),
    KESTRANE_SFX("board/deal/", "sfx_nodeal.ogg"),
    KESTRANE_SFX("board/deal/", "sfx_offer.ogg"),
    // 28 to 33
    KESTRANE_SFX("board/dice_roll/", "sfx_dice1.ogg"),
    KESTRANE_SFX("board/dice_roll/", "sfx_dice2.ogg"),
    KESTRANE_SFX("board/dice_roll/", "sfx_dice3.ogg"),
    KESTRANE_SFX("board/dice_roll/", "sfx_dice4.ogg"),
    KESTRANE_SFX("board/dice_roll/", "sfx_dice_shake.ogg"),
    KESTRANE_SFX("board/dice_roll/", "sfx_double.ogg"),
    // 34 to 40
    KESTRANE_SFX("board/landing/", "sfx_chancecard.ogg"),
    KESTRANE_SFX("board/landing/", "sfx_gotojail.ogg"),
    KESTRANE_SFX("board/landing/", "sfx_landing.ogg"),
    KESTRANE_SFX("board/landing/", "sfx_parking.ogg"),
    KESTRANE_SFX("board/landing/", "sfx_passgo.ogg"),
    KESTRANE_SFX("board/landing/", "sfx_paynothing.ogg"),
    KESTRANE_SFX("board/landing/", "sfx_tax.ogg"),
    // 41 to 54
    KESTRANE_SFX("board/misc/", "sfx_advisor.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_carddrawn.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_debt.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_intervention.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_notime.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_quake.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_timeover.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_turn.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_unlocked.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_zoomin.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_zoomout.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_zoom_country_day.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_zoom_harbour.ogg"),
    KESTRANE_SFX("board/misc/", "sfx_zoom_highway.ogg"),
    // 55 to 72
    KESTRANE_SFX("board/player_action/", "sfx_calltaxi.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_cash.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_jailfree.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_mortgage.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_moveto.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move_1.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move_2.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move_3.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move_4.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move_5.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move_6.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_move_7.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_pay.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_rent.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_taxi.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_train.ogg"),
    KESTRANE_SFX("board/player_action/", "sfx_unmortgage.ogg"),
    // 73 to 76
    KESTRANE_SFX("board/trade_unit/", "sfx_tradein.ogg"),
    KESTRANE_SFX("board/trade_unit/", "sfx_tradeon.ogg"),
    KESTRANE_SFX("board/trade_unit/", "sfx_tradeout.ogg"),
    KESTRANE_SFX("board/trade_unit/", "sfx_traderesult.ogg"),
    // 77
    KESTRANE_SFX("", "checkbox.ogg"),
    // 78 to 94
    KESTRANE_SFX("interface/", "sfx_back.ogg"),
    KESTRANE_SFX("interface/", "sfx_cancel.ogg"),
    KESTRANE_SFX("interface/", "sfx_deleted.ogg"),
    KESTRANE_SFX("interface/", "sfx_over.ogg"),
    KESTRANE_SFX("interface/", "sfx_error.ogg"),
    KESTRANE_SFX("interface/", "sfx_next.ogg"),
    KESTRANE_SFX("interface/", "sfx_off.ogg"),
    KESTRANE_SFX("interface/", "sfx_ok.ogg"),
    KESTRANE_SFX("interface/", "sfx_on.ogg"),
    KESTRANE_SFX("interface/", "sfx_over.ogg"),
    KESTRANE_SFX("interface/", "sfx_popin.ogg"),
    KESTRANE_SFX("interface/", "sfx_popout.ogg"),
    KESTRANE_SFX("interface/", "sfx_rotate.ogg"),
    KESTRANE_SFX("interface/", "sfx_saved.ogg"),
    KESTRANE_SFX("interface/", "sfx_scroll.ogg"),
    KESTRANE_SFX("interface/", "sfx_start.ogg"),
    KESTRANE_SFX("interface/", "sfx_typing.ogg"),
    // 95 to 98
    KESTRANE_SFX("", "sfx_typing_01.ogg"),
    KESTRANE_SFX("", "sfx_typing_02.ogg"),
    KESTRANE_SFX("", "sfx_typing_03.ogg"),
    KESTRANE_SFX("", "sfx_typing_04.ogg"),
    // 99 to 104; 103 is the menu theme
    KESTRANE_MUSIC("jgl_bankrupt.ogg"),
    KESTRANE_MUSIC("jgl_dodge.ogg"),
    KESTRANE_MUSIC("mus_end.ogg"),
    KESTRANE_MUSIC("mus_result.ogg"),
    KESTRANE_MUSIC("mus_theme-02.ogg"),
    KESTRANE_MUSIC("mus_theme.ogg"),
    nullptr,
};

#undef KESTRANE_SFX
#undef KESTRANE_MUSIC

// Splits the index range in the same way as SoundBank::Get, so that a name and its sound agree for
// an index. It reads only the constant lists and works without a live bank.
const char* SoundBankName(int index) {
  if (index >= 0 && index < kSoundBankFirstCount) return kSoundBankFirstNames[index];
  // The upper bound is exclusive: 104 reads element 102, the last name, while 105 is turned away
  // before it reaches the closing null.
  if (index >= kSoundBankFirstCount && index < kSoundBankCount)
    return kSoundBankSecondNames[index - kSoundBankFirstCount];
  return nullptr;
}
