from header_common import *
from header_parties import *
from ID_troops import *
from ID_factions import *
from ID_party_templates import *
from ID_map_icons import *

####################################################################################################################
#  Each party record contains the following fields:
#  1) Party id (string): used to refer to the party in other files. The prefix p_ is added to it.
#  2) Name (string): shown on map.
#  3) Flags (int): see header_parties.py for the pf_ constants.
#  4) Menu (int): the menu opened on an encounter; 0 keeps the default encounter system.
#  5) Party template (int): pt_none when there is none.
#  6) Faction (int): the faction id of the party.
#  7) Personality (int): courage and aggressiveness, see header_parties.py.
#  8) AI behavior (int): what the party does on the map (ai_bhvr_ constants).
#  9) AI target party (int): the party the behavior refers to.
# 10) Initial coordinates (float, float): where the party starts on the map.
# 11) List of stacks: each one a tuple of
#     troop id (int), number of troops (int), member flags (int); pmf_is_prisoner marks prisoners.
# 12) Party direction in degrees (int): optional.
####################################################################################################################

no_menu = 0
pf_town = pf_is_static|pf_always_visible|pf_show_faction|pf_label_large
pf_castle = pf_is_static|pf_always_visible|pf_show_faction|pf_label_medium
pf_village = pf_is_static|pf_always_visible|pf_hide_defenders|pf_label_small

parties = [

("main_party", "Main_Party", pf_limit_members|icon_player, no_menu, pt_none, fac_player_faction, aggressiveness_0, ai_bhvr_hold, 0, (17.000000, 52.500000), [(trp_player, 1, 0)], 0),
("town_1", "Ardenmoor", pf_is_static|pf_label_large|pf_always_visible|pf_show_faction|icon_town, mnu_town, pt_none, fac_kingdom_1, courage_4|aggressiveness_0|3, ai_bhvr_hold|ai_bhvr_in_town, 0, (-12.500000, 30.250000), [(trp_guard, 12, 0),(trp_veteran_guard, 4, 0)], 45),
("bandit_camp", "{!}Bandit_Camp", pf_is_static|pf_hide_defenders|icon_camp, no_menu, pt_bandits, fac_outlaws, courage_8|aggressiveness_0|aggressiveness_4, ai_bhvr_hold|ai_bhvr_patrol_location, 0, (40.000000, -8.000000), [(trp_bandit, 15, 0),(trp_farmer, 2, 1)], -90),
("merchant_caravan", "Merchant_Caravan", pf_default_behavior|carries_goods(6)|carries_gold(100)|icon_army, mnu_camp, pt_merchant_caravan, fac_merchants, courage_8|aggressiveness_0|aggressiveness_8|1, ai_bhvr_hold|ai_bhvr_travel_to_party, p_town_1, (-10.000000, 28.000000), [], 180),
("temp_party", "{!}temp_party", pf_disabled, no_menu, pt_none, fac_commoners, aggressiveness_0, ai_bhvr_hold, 0, (0.000000, 0.000000), [], 0),
("hidden_band", "Hidden_Band", pf_quest_party|2048, no_menu, pt_none, fac_outlaws, courage_8|aggressiveness_0|256, 16, p_merchant_caravan, (1.000000, 1.000000), [], 0),

]