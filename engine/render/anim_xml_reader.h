#pragma once
// The XML form of an animation file:
//
//   <sequence name=".." source="..">
//     <img regx=".." regy=".." w=".." h=".." name="strip.png" mask=".."/>
//     <framelist>
//       <frame x y w h name alpha regx regy xform="a b c d e f">
//         <anchor name=".." x=".." y=".."/>
//       </frame> ...
//     </framelist>
//     <script luascript="..">text</script>
//   </sequence>
//
// Numbers read as the C library's atoi and atof read them ("12px" is 12,
// "" and "abc" are 0), bounded to the target type. A frame without "regx"
// keeps the previous frame's registration point, one without "xform" the
// previous frame's transform; the first frame without "xform" has none.
// Without a script element the default script plays every frame.
//
// A missing sequence, framelist or frame fails with a trace line naming
// data->file_name; a missing img element is traced and fails the read after
// the rest has been read.
#include "engine/foundation/tstring.h"
#include "engine/render/anim_data.h"

bool ReadAnimXml(const TString& file, TAnimData* data);
