from header_sounds import *

sounds = [

("click", sf_2d|sf_vol_3, ["click_1.wav"]),
("sword_swing", sf_priority_2|sf_vol_8, ["swing_1.wav", "swing_2.wav"]),
("money_received", sf_2d|sf_priority_10|sf_vol_4, ["coins.ogg"]),
("wind_loop", sf_2d|sf_looping|sf_start_at_random_pos|sf_stream_from_hd|sf_vol_5, []),
("horn_blow", sf_always_send_via_network|sf_priority_8|sf_vol_3, ["click_1.wav"]),
("unnamed_bits", 2097152, ["swing_1.wav"]),

]