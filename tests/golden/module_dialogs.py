from header_common import *
from header_dialogs import *
from header_operations import *
from header_parties import *
from header_item_modifiers import *
from header_skills import *
from header_triggers import *
from header_items import *
from header_troops import *
from ID_troops import *
from ID_party_templates import *
from module_constants import *

####################################################################################################################
# Dialog lines. Whenever a conversation arrives at a dialog state, the game gathers the lines that start from that
# state and whose conditions succeed. The player's lines are all offered together as a list of choices; for any
# other speaker only the first matching line, in the order of this list, is used.
#
# Every line is a list of seven fields:
# 1) Dialogue partner: the troop the player is talking to. Usually a troop id such as trp_guard; when the value is
#    combined with |party_tpl it is a party template id instead (pt_looters|party_tpl). anyone matches any partner.
#    Add |plyr when the player says the line, and |other(troop_id) when a third troop speaks it.
#    Further optional flags: |auto_proceed, |multi_line and the repeat_for_ forms (factions, parties, troops, 100,
#    1000), which repeat the line once for every object of that kind.
# 2) Starting dialog state: the state the line starts from. The game itself opens conversations in these states:
#    start: the player meets a troop or a party, on the map or in a scene
#    party_encounter: the player encounters a party on the map
#    prisoner_liberated: a prisoner has just been set free
#    enemy_defeated: a battle has been won against an enemy party
#    event_triggered: a conversation was opened by an operation
#    Any other state is reached only as the ending state of another line.
# 3) Conditions block (list): operations that must all succeed for the line to be available.
# 4) Dialog text (string): what the speaker says. Blanks are kept here; the compiler turns them into underscores.
# 5) Ending dialog state: the state the conversation moves to once the line is said. close_window ends it.
# 6) Consequences block (list): operations run when the line is said or chosen.
# 7) Voice-over (string): an optional sound file played with the line.
#
# Dialog states are plain names: a line whose ending state is the starting state of other lines leads on to them.
# Lines that share a starting state are tried from the top of this list down, so put the more specific lines (the
# ones with stricter conditions) before the general ones that would otherwise always be taken first.
# Partner ids and flags may be combined using |.
####################################################################################################################

dialogs = [

[trp_guard, "start",
[
    (store_conversation_troop, "$g_talk_troop"),
    (eq, "$g_talk_troop", "trp_guard"),
],
"Halt! Who goes there?", "guard_talk", []],

[trp_guard|plyr, "guard_talk",
[
],
"A friend of the \"Lord\".", "guard_pass", 
[
    (assign, reg1, 1),
]],

[trp_guard|plyr, "guard_talk",
[
],
"Nobody, I am leaving.", "close_window", 
[
    (change_screen_return),
]],

[trp_guard, "guard_pass",
[
],
"Move along then.", "close_window", []],

[pt_none|party_tpl|repeat_for_parties, "party_encounter",
[
],
"Your money or your life!", "close_window", 
[
    (leave_encounter),
]],

[trp_merchant|other(trp_guard)|auto_proceed, "start",
[
    (eq, reg0, 2),
],
"Welcome, friend. Care to trade?", "merchant_talk", []],

[anyone|plyr|multi_line|repeat_for_troops, "merchant_talk",
[
],
"Show me your wares.", "close_window", 
[
    (try_begin),
        (eq, reg1, 1),
    (else_try),
        (change_screen_return),
    (try_end),
]],

[anyone, "enemy_defeated",
[
],
"You have won this time.", "close_window", []],


]