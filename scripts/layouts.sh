# The conversion table's layouts as the scripts name them, in its order.
# Written by build/native/tests/script_layouts; the test script_layouts
# fails while this file differs from what it prints.
# shellcheck shell=bash disable=SC2034  # for the scripts that source this
zodazi_inputs=(yuy2 i420)
zodazi_outputs=(rgb24 rgb555 rgb565 yuy2)
# ffmpeg's pixel format of each input
declare -A zodazi_ffmpeg_formats=([yuy2]=yuyv422 [i420]=yuv420p)
