from header_common import *
from header_parties import *
from ID_troops import *
from ID_factions import *
from ID_map_icons import *

pmf_is_prisoner = 0x0001

####################################################################################################################
#  Each party template record contains the following fields:
#  1) Party-template id (string): used to refer to the template in other files. The prefix pt_ is added to it.
#  2) Name (string): the name given to the parties that are spawned from this template during play.
#  3) Party flags (int): see header_parties.py for the pf_ constants and the map icon.
#  4) Menu (int): the menu opened when the player meets such a party; 0 keeps the default encounter system.
#  5) Faction (int): the faction which the spawned parties belong to (fac_ id).
#  6) Personality (int): courage and aggressiveness, see header_parties.py.
#  7) List of stacks: at most 6 tuples of
#     troop id (int), minimum number (int), maximum number (int), member flags (int, optional).
#     Each spawned party gets a random number of troops between the minimum and the maximum of each stack.
####################################################################################################################

party_templates = [

("none", "none", 0, 0, fac_commoners, aggressiveness_0|courage_7, []),
("bandits", "Forest Bandits", carries_goods(4)|icon_army, 0, fac_outlaws, aggressiveness_4|aggressiveness_0|courage_8, [(trp_bandit, 4, 12, 0),(trp_farmer, 1, 2, 1)]),
("village_farmers", "Village Farmers", pf_default_behavior|carries_goods(10)|icon_town, 0, fac_commoners, aggressiveness_0, [(trp_farmer, 5, 10, 0)]),
("merchant_caravan", "Merchant Caravan", carries_gold(160)|icon_army, mnu_camp, fac_merchants, aggressiveness_8|aggressiveness_0|courage_9, [(trp_merchant, 1, 1, 0),(trp_guard, 4, 8, 0),(trp_veteran_guard, 1, 2, 0),(trp_farmer, 2, 4, 0),(trp_bandit, 0, 2, 1),(42, 1, 1, 0)]),
("kingdom_patrol", "Kingdom Patrol", icon_army, mnu_town, fac_kingdom_1, 256, [(trp_guard, 10, 20, 0),(trp_veteran_guard, 2, 6, 0)]),

]