ConnIP=127.0.0.1,UpdaterVer=0.0.0.0,PosVer=3.0.0.0
