/* The order list reads the orders of a period. */
CREATE INDEX IX_PC1_DATA ON PC1 (DATA);
