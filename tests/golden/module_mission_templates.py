from header_common import *
from header_operations import *
from header_mission_templates import *
from header_animations import *
from header_sounds import *
from header_music import *
from header_items import *
from module_constants import *

from header_skills import *
from header_terrain_types import *
from module_my_mod_set import *

####################################################################################################################
# mission_templates is a list of mission template records. Each record holds six fields:
#  1) Mission template id (text): the module system adds the prefix mt_ in front of it.
#  2) Mission template flags: a number made of the mtf_ flags of header_mission_templates.
#  3) Mission type: one of the mission types, or -1 for none; it decides which troops the
#     player may talk to while the mission runs.
#  4) Mission description text (text): underscores stand for blanks.
#  5) List of spawn records (list): each one names the troops to spawn and their place.
#     A spawn record holds six fields:
#     5.1) Entry point number: the entry point of the scene where the troops appear.
#     5.2) Spawn flags: mtef_ flags (where the troops come from, which team they join).
#     5.3) Alter flags: af_ flags (which equipment slots the items of 5.6 replace).
#     5.4) AI flags: a number that controls how the spawned agents behave.
#     5.5) Number of troops to spawn at the entry point.
#     5.6) List of equipment items to give the troops; at most 8 are allowed.
#  6) List of triggers (list): triggers that run only while the mission is on;
#     see module_triggers.py for the fields of a trigger.
####################################################################################################################

pilgrim_disguise = []
af_castle_lord = af_override_horse | af_override_weapons| af_require_civilian

mission_templates = [

(
"town_visit", 1024, -1, 
"Visiting_the_town",
[(0, mtef_scene_source|mtef_team_0, af_override_horse, 0, 1, [itm_short_sword, itm_leather_cap]),
(1, mtef_enemy_party|mtef_team_0|mtef_team_1, af_override_weapons|af_override_horse, 0, 4, [itm_round_shield, itm_buckler]),
(2, mtef_visitor_source, 1024, 0, 3, []),
],
[
    (1.000000, 0.000000, ti_once, 
    [
    ],
    [
        (assign, "$g_current_town", 1),
    ]),

    (ti_on_agent_spawn, 0.000000, 0.000000, 
    [
        (eq, "$cheat_mode", 1),
    ],
    [
        (display_message, "str_guard_says"),
    ]),


],),

(
"arena_duel", 0, 5, 
"Duel_in_the_arena",
[(0, mtef_conversation_source, af_override_weapon_0|af_require_civilian, 0, 1, [itm_short_sword]),
],
[

],),

(
"empty", 0, -1, 
"Nothing_happens",
[],
[

],),


]