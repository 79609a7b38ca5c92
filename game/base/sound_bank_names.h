#pragma once
// The sound bank's table: the asset name of every index, a folder and a file
// with its volume group appended as "?group=" (1000 effects, 1001 music).
// Indices 0 and 1 form the first list, 2 to 104 the second; the bank loads
// each list into its own asset map. Two files stand under two indices each:
// "sfx_ok.ogg" as 0 and 85, "sfx_over.ogg" as 81 and 87.
inline constexpr int kSoundBankFirstCount = 2;
inline constexpr int kSoundBankSecondCount = 103;
inline constexpr int kSoundBankCount = kSoundBankFirstCount + kSoundBankSecondCount;

// Each list in index order, closed by a null pointer as TAssetMap::AddAssets
// reads it.
extern const char* const kSoundBankFirstNames[kSoundBankFirstCount + 1];
extern const char* const kSoundBankSecondNames[kSoundBankSecondCount + 1];

// The name of an index from 0 to 104, else null.
const char* SoundBankName(int index);
