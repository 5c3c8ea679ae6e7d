-- The demo company, store and terminal: the codes a new till's ini file carries.
INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID) VALUES ('9999', '9999', '99')
ON CONFLICT (SCCMCD, SCBUUT, SCPOID) DO NOTHING;
