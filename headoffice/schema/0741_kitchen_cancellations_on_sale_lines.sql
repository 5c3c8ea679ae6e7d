-- Kitchen cancellations are the sale lines stored with SDOCFL (a line taken
-- back after its ticket went out); the separate table had no writer.
DROP TABLE F4107;
