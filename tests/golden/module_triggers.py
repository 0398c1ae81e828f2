from header_common import *
from header_operations import *
from header_parties import *
from header_items import *
from header_skills import *
from header_triggers import *
from header_troops import *

from module_constants import *

####################################################################################################################
# triggers is a list of trigger records. Each trigger record holds five fields:
#  1) Check interval: how often, in hours of game time, the trigger is checked;
#     a negative value names an event (see header_triggers) instead.
#  2) Delay interval: the hours of game time that pass after the conditions succeed
#     and before the consequences are run.
#  3) Re-arm interval: the hours of game time that must pass after the consequences
#     ran before the trigger may be checked again. Set it to ti_once to make a
#     trigger that fires only once and is never re-armed.
#  4) Conditions block (list): the operations that are checked first. When one of them
#     fails, the trigger stops right there and is checked again after the check interval.
#     An empty conditions block always succeeds, so the consequences follow.
#  5) Consequences block (list): the operations that are run when the conditions have
#     succeeded, once the delay interval has passed.
####################################################################################################################

# Some constants for use below
merchant_inventory_space = 30
num_merchandise_goods = 36

triggers = [

(1.000000, 0.000000, ti_once,
[
],
[
    (assign, "$g_sample_counter", 0),
]),

(12.000000, 2.500000, 24.000000,
[
    (eq, "$cheat_mode", 0),
],
[
    (try_begin),
        (val_add, "$g_sample_counter", 5),
    (try_end),
]),

(0.100000, 0.000000, 0.000000,
[
],
[
    (display_message, "str_guard_says"),
]),


]