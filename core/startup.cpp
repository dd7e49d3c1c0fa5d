// Stand-in entry until start-up lands.
int Quendral_Main() { return 0; }
