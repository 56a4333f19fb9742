/* The FreeType modules the browser build registers: the game's faces are TrueType (DejaVu, with
   their own hinting), drawn by the smooth renderer. Every other driver would only add weight. */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
