from header_map_icons import *
from module_constants import *
from header_operations import *
from header_triggers import *
from ID_sounds import *


####################################################################################################################
#  Each map icon record is a tuple of eight fields:
#  1) Map icon id (string); "icon_" is put in front.
#  2) Flags: mcn_no_shadow, or 0.
#  3) Mesh name (string): shown.
#  4) Scale (float); see the two scales below.
#  5) Sound: a sound id, or 0 when it is silent.
#  6) Offset x (float) of the flag icon.
#  7) Offset y (float) of the flag icon.
#  8) Offset z (float) of the flag icon.
#  Simple triggers may follow as a ninth element.
####################################################################################################################

banner_scale = 0.3
avatar_scale = 0.15

map_icons = [

("player", 0, "player", avatar_scale, 0, 0.150000, 0.173000, 0.000000),
("town", mcn_no_shadow, "map_town_a", banner_scale, 0),
("army", 0, "map_flag_army", banner_scale, snd_horn_blow, 0.150000, 0.173000, 0.000000),
("camp", 0, "camp_tent", 0.250000, snd_wind_loop, 0.000000, 0.000000, 0.020000,
[
    (ti_on_init_map_icon,
    [
        (store_trigger_param_1, ":var_0"),
        (set_fixed_point_multiplier, 1000),
        (assign, reg1, 5),
    ]),    (0.500000,
    [
    ]),
]),

]