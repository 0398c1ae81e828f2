mesh_pic_castle = 0
mesh_banner_a01 = 1
mesh_load_window = 2
mesh_status_bar = 3
