from header_meshes import *

####################################################################################################################
#  Each mesh record is a tuple of twelve fields:
#  1) Mesh id (string): the prefix "mesh_" is added to it automatically.
#  2) Flags: render_order_plus_1 to draw the mesh after other meshes, or 0 for the usual order.
#  3) Resource name (string): the name of the mesh in the game's resource files that this record shows.
#  4) Translation x (float): moves the mesh along the x axis when it is loaded.
#  5) Translation y (float): moves the mesh along the y axis when it is loaded.
#  6) Translation z (float): moves the mesh along the z axis when it is loaded.
#  7) Rotation x (float): turns the mesh about the x axis, angle in degrees.
#  8) Rotation y (float): turns the mesh about the y axis, angle in degrees.
#  9) Rotation z (float): turns the mesh about the z axis, angle in degrees.
# 10) Scale x (float): stretches the mesh along the x axis; 1.0 keeps its size.
# 11) Scale y (float): stretches the mesh along the y axis; 1.0 keeps its size.
# 12) Scale z (float): stretches the mesh along the z axis; 1.0 keeps its size.
####################################################################################################################

meshes = [

("pic_castle", 0, "pic_castle", 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 1.000000, 1.000000),
("banner_a01", render_order_plus_1, "banner_a01", 0.000000, 0.100000, -0.250000, 90.000000, 0.000000, 45.000000, 1.000000, 1.500000, 0.800000),
("load_window", 0, "load_window", 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 1.000000, 1.000000),
("status_bar", render_order_plus_1|2, "status_bar", 0.500000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.250000, 0.250000, 1.000000),

]