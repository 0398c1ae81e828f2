from header_common import *
from ID_animations import *
from header_mission_templates import *
from header_tableau_materials import *
from header_items import *
from module_constants import *

####################################################################################################################
#  Each tableau material record is a tuple of ten fields:
#  1) Tableau id (string): the prefix "tab_" is added to it automatically.
#  2) Flags (int): tableau flags; 0 for the usual tableau that is simply drawn on its mesh.
#  3) Sample material name (string): the material the tableau is drawn with.
#  4) Width (int): the width of the tableau texture, in pixels.
#  5) Height (int): the height of the tableau texture, in pixels.
#  6) Mesh min x (int): left edge of a mesh that the game makes by itself, divided by 1000.
#  7) Mesh min y (int): bottom edge of that same mesh, divided by 1000.
#  8) Mesh max x (int): right edge of that same mesh, divided by 1000.
#  9) Mesh max y (int): top edge of that same mesh, divided by 1000.
# 10) Operations block: run each time the tableau is activated; the operations draw into
#     the tableau, and reg0, reg1 and so on hold the values that the caller passed in.
#  The four mesh bounds are only used when the game makes a mesh for the tableau by itself.
####################################################################################################################

#banner height = 200, width = 85 with wood, 75 without wood

tableaus = [

("game_inventory_window", 0, "tableau_with_transparency", 1024, 1024, 0, 0, 180, 270,
[
    (store_script_param, ":var_0", 1),
    (cur_tableau_set_background_color, 4287137928),
    (set_fixed_point_multiplier, 100),
    (try_begin),
        (eq, ":var_0", 0),
        (cur_tableau_set_ambient_light, 10, 11, 15),
    (else_try),
        (init_position, pos1),
        (position_set_z, pos1, 100),
        (cur_tableau_set_camera_parameters, 0, 40, 40, 0, 100000),
    (try_end),
]),

("banner_a01", 0, "tableau_banner", 85, 200, 0, 0, 85, 200,
[
    (store_script_param, ":var_0", 1),
    (cur_tableau_set_background_color, 4287137928),
    (init_position, pos1),
    (cur_tableau_add_mesh, "mesh_banner_a01", 1, 0, 0),
]),

("empty_frame", 0, "tableau_plain", 64, 64, 0, 0, 0, 0,
[
]),


]