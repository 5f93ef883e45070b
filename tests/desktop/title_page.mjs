// A page with a known title and preview image on 127.0.0.1 for the link fetches; prints its port.
import { createServer } from 'node:http';

// A 2 × 2 PNG.
const png = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFklEQVR4nGP4z8DwnwEIGBgYGBgYAAAh8AP9y1yYbQAAAABJRU5ErkJggg==',
  'base64',
);

const server = createServer((req, res) => {
  if (req.url === '/preview.png') {
    res.writeHead(200, { 'Content-Type': 'image/png' });
    res.end(png);
    return;
  }
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
  res.end(
    '<!doctype html><html><head><title>Weekly notes &amp; plans</title>' +
      '<meta property="og:image" content="/preview.png"></head><body>notes</body></html>',
  );
});
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
