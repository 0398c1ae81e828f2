from header_common import *
from header_operations import *
from header_parties import *
from header_items import *
from header_skills import *
from header_triggers import *
from header_troops import *
from header_music import *

from module_constants import *

####################################################################################################################
# simple_triggers is a list of simple trigger records. A simple trigger keeps no state:
# unlike a trigger it has no conditions, delay or re-arm time; it runs its block at every check.
# Each record holds two fields:
#  1) Check interval: hours of game time between two checks.
#  2) Operation block (list): the operations to run each time.
####################################################################################################################

simple_triggers = [

(ti_on_party_encounter,
[

]),

(0.000000,
[

]),

(24.000000,
[
    (val_add, "$g_sample_counter", 1),
    (display_message, "str_yes"),

]),

(0.500000,
[
    (try_begin),
        (eq, "$cheat_mode", 1),
    (try_end),

]),

(ti_once,
[
    (assign, "$player_has_homage", 1),

]),


]