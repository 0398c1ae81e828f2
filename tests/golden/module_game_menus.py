from header_game_menus import *
from header_parties import *
from header_items import *
from header_mission_templates import *
from header_music import *
from header_terrain_types import *

from module_constants import *

####################################################################################################################
#  (menu-id, menu-flags, menu_text, mesh-name, operations, options)
#
#  Each game menu is a tuple:
#  1. Menu id (string): the module system adds the mnu_ prefix, so a menu named "town" is referred to as mnu_town.
#  2. Menu flags (int): mnf_auto_enter, mnf_disable_all_keys, mnf_enable_hot_keys, mnf_join_battle,
#     mnf_scale_picture and so on, joined with |. 0 when no flag is wanted.
#  3. Menu text (string): the text shown in the menu window. Registers such as {s0} are filled in when it is shown.
#  4. Mesh name (string): the picture shown beside the text; "none" shows no picture.
#  5. Operations block (list): operations run every time the menu is opened or shown again.
#  6. List of menu options (list): the choices offered, in the order given.
#
#  The first menu of the list is the character creation menu shown when a new game starts.
#
#  Each menu option is a tuple:
#  1. Menu option id (string): the module system adds the mno_ prefix (mno_leave for "leave").
#  2. Conditions block (list): the option is shown only when every operation in it succeeds.
#  3. Option text (string): the label of the option as the player reads it.
#  4. Consequences block (list): operations run when the player chooses the option.
#  5. Door name (string, optional): names the door the option stands for in a scene; may be left out.
#
#  Menu texts and option texts can contain registers and string variables; blanks in them are kept as written.
#  Options without conditions use an empty list [] so that they are always offered to the player.
####################################################################################################################

game_menus = [

("start_game", mnf_auto_enter|mnf_scale_picture,
"Welcome, traveller. Who are you?",
"none", 
[
    (change_screen_return),
],
[
    ("start_noble", [],
    "A noble of the realm.",
    [
        (assign, reg0, 1),
        (jump_to_menu, "mnu_town"),
    ], "."),

    ("start_commoner", 
    [
        (eq, reg0, 0),
    ],
    "A humble commoner.",
    [
        (jump_to_menu, "mnu_town"),
    ], "."),

]),

("town", mnf_enable_hot_keys,
"You are in the town of {s1}.",
"pic castle", [],
[
    ("town_tavern", [],
    "Visit the tavern.",
    [
        (change_screen_return),
    ], "door tavern"),

    ("town_leave", [],
    "Leave the town.",
    [
        (change_screen_map),
    ], "."),

]),

("camp", 18374686479671624192,
"You set up camp for the night.",
"none", 
[
    (try_begin),
        (eq, reg0, 1),
    (else_try),
        (assign, reg0, 1),
    (try_end),
],
[
    ("camp_rest", 
    [
        (try_begin),
            (gt, reg1, 0),
        (try_end),
    ],
    "Rest until morning.",
    [
    ], "."),

]),

("game_over", mnf_disable_all_keys,
"Your journey ends here.",
"pic defeat", [],
[
]),


]