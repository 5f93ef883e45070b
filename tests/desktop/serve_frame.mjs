// A one-page web server on 127.0.0.1 for the foreign-frame checks; prints its
// port. With a key and a certificate (PEM files) as arguments it serves https.
import { createServer as createHttp } from 'node:http';
import { createServer as createHttps } from 'node:https';
import { readFileSync } from 'node:fs';

const page = readFileSync(new URL('./foreign_frame.html', import.meta.url));
const [key, cert] = process.argv.slice(2);
const answer = (req, res) => {
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
  res.end(page);
};
const server = key && cert ? createHttps({ key: readFileSync(key), cert: readFileSync(cert) }, answer) : createHttp(answer);
server.listen(0, '127.0.0.1', () => {
  console.log(server.address().port);
});
