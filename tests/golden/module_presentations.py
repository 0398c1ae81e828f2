from header_common import *
from header_presentations import *
from header_mission_templates import *
from ID_meshes import *
from header_operations import *
from header_triggers import *
from module_constants import *
import string

from header_skills import *
from header_items import *
from module_items import *
from module_factions import *
from ID_factions import *
from header_triggers import *
from module_my_mod_set import *
from header_terrain_types import *

####################################################################################################################
#  Each presentation is a tuple:
#  1) Presentation id (string): the module system adds the prsnt_ prefix.
#  2) Presentation flags: prsntf_read_only, prsntf_manual_end_only, or 0.
#  3) Background mesh: a mesh id such as mesh_load_window, or 0 for none.
#  4) Simple triggers (list): each is an interval, or a ti_ event, and an operations block.
#     ti_on_presentation_load runs once when the presentation starts, ti_on_presentation_run on every frame.
#
####################################################################################################################

presentations = [

("game_credits", prsntf_manual_end_only, mesh_load_window, [
    (ti_on_presentation_load, [
        (presentation_set_duration, 1000000),
        (set_fixed_point_multiplier, 1000),
    ]),
    (ti_on_presentation_run, [
        (try_begin),
            (gt, reg0, 10000),
            (change_screen_return),
        (try_end),
    ]),
]),

("banner_selection", prsntf_manual_end_only|prsntf_read_only, 0, [
    (ti_on_presentation_mouse_press, [
        (try_begin),
            (eq, reg0, 1),
        (else_try),
            (change_screen_return),
        (try_end),
    ]),
    (1.000000, [
    ]),
]),

("battle_hud", prsntf_read_only, 0, [
]),


]