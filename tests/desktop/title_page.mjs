// A page with a known title on 127.0.0.1 for the link-title fetch; prints its port.
import { createServer } from 'node:http';

const server = createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
  res.end('<!doctype html><html><head><title>Weekly notes &amp; plans</title></head><body>notes</body></html>');
});
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
