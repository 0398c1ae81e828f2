from header_common import *
from header_operations import *
from module_constants import *
from module_constants import *
from header_parties import *
from header_skills import *
from header_mission_templates import *
from header_items import *
from header_triggers import *
from header_terrain_types import *
from header_music import *
from header_map_icons import *
from ID_animations import *

from module_my_mod_set import *
from header_presentations import *

####################################################################################################################
# scripts is a list of script records. Each script record holds two fields:
#  1) Script id (text): other blocks call the script by this id, with the prefix script_ added.
#  2) Operation block (list): the operations that are run, in order, every time the script is called.
####################################################################################################################

scripts = [

("game_start",
[
    (assign, "$g_sample_counter", 0),
    (assign, "$cheat_mode", 0),
    (call_script, "script_count_items", "trp_player"),
    (display_message, "str_welcome_to_town"),

]),

("count_items",
[
    (store_script_param_1, ":var_0"),
    (assign, reg0, 0),
    (try_for_range, ":var_1", 0, 10),
        (try_begin),
            (eq, ":var_1", 3),
            (val_add, reg0, 1),
        (else_try),
            (this_or_next|eq, ":var_1", 4),
            (neg|gt, ":var_1", 8),
            (val_add, reg0, 2),
        (try_end),
    (try_end),

]),

("empty_hook",
[

]),

("show_greeting",
[
    (display_message, "@You have been robbed!"),
    (assign, "$g_talk_troop", "trp_player"),

]),


]