from header_skins import *
from ID_particle_systems import *
####################################################################################################################
#  Fields of one skin record:
#  1) Skin id (string).
#  2) Skin flags (int): skf_ flags or 0.
#  3) Body mesh (string).
#  4) Calf mesh (string).
#  5) Hand mesh (string).
#  6) Head mesh (string).
#  7) Face keys (list): each (morph key, 0, value1, value2, label).
#  8) Hair meshes (list).
#  9) Beard meshes (list).
#  10) Hair textures (list).
#  11) Beard textures (list).
#  12) Face textures (list): each (name, colour, hair materials, colours).
#  13) Voices (list): each (voice type, sound).
#  14) Skeleton (string).
#  15) Scale (float).
#  16) Blood particles 1 (psys_ id or 0).
#  17) Blood particles 2 (psys_ id or 0).
#  18) Face key constraints (list): each [value, comparison, (coef, key), ...].
####################################################################################################################
chin_size = 0
chin_shape = 1
chin_forward = 2
jaw_width = 3
jaw_position = 4
mouth_nose_distance = 5
mouth_width = 6
cheeks = 7
nose_height = 8
nose_width = 9
nose_size = 10
nose_shape = 11
nose_bridge = 12
cheek_bones = 13
eye_width = 14
eye_to_eye_dist = 15
eye_shape = 16
eye_depth = 17
eyelids = 18
eyebrow_position = 19
eyebrow_height = 20
eyebrow_depth = 21
eyebrow_shape = 22
temple_width = 23
face_depth = 24
face_ratio = 25
face_width = 26
comp_less_than = -1;
comp_greater_than = 1;

skins = [

("man", 0,
"man_body", "man_calf_l", "m_handL", "male_head",
[(20, 0, 0.700000, -0.600000, "Chin Size"),
(240, 0, 0.900000, -0.800000, "Jaw Width"),
(80, 0, 1.000000, -0.100000, "Nose Size"),
(280, 0, -0.500000, 1.000000, "Face Width"),
],
["man_hair_short", "man_hair_long", "man_hair_bald"],
["beard_short", "beard_long"],
["hair_blonde", "hair_black"],
["beard_blonde", "beard_black"],
[("manface_young", 0xffcbe0e0, ["hair_blonde"], [0xffffffff, 0xff502a19]),
("manface_old", 0xffb0aab5, ["hair_blonde", "hair_black"], [0xff007080c]),
],
[(voice_die, "snd_man_die"), (voice_hit, "snd_man_hit"), (voice_grunt, "snd_man_grunt"), (voice_warcry, "snd_man_warcry")],
"skel_human", 1.000000,
psys_torch_smoke, psys_game_rain, 
[[1.700000, comp_greater_than, (1.000000, face_width), (1.000000, temple_width)],
[0.300000, comp_less_than, (-1.000000, nose_width)]
]
),

("woman", skf_use_morph_key_10,
"woman_body", "woman_calf_l", "f_handL", "female_head",
[(230, 0, 0.800000, -1.000000, "Chin Size"),
(120, 0, 1.900000, -1.000000, "Eye Shape"),
],
["woman_hair_long"],
[],
["hair_brunette"],
[],
[("womanface_young", 0xffe3e8ef, ["hair_brunette"], []),
],
[(voice_die, "snd_woman_die"), (voice_yell, "snd_woman_yell")],
"skel_human", 0.950000,
psys_torch_smoke, 0, 
[]
),


]