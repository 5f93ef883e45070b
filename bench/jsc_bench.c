/* Runs a script in JavaScriptCore, the engine of the program's pages, with
 * three functions of its own: benchNow() (monotonic milliseconds),
 * benchIdle() (runs what the engine queued on the main loop, its collector's
 * timers among them, as a page's event loop does between two tasks) and
 * print(text). Used by bench/month_view_jsc.sh for the page model's figures
 * in the engine the program runs rather than in Node's. */
#include <jsc/jsc.h>
#include <stdio.h>

static double bench_now(gpointer user_data) {
  (void)user_data;
  return (double)g_get_monotonic_time() / 1000.0;
}

static void bench_idle(gpointer user_data) {
  (void)user_data;
  while (g_main_context_iteration(NULL, FALSE)) {
  }
}

static void print_line(const char* text, gpointer user_data) {
  (void)user_data;
  printf("%s\n", text ? text : "");
  fflush(stdout);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s script.js\n", argv[0]);
    return 2;
  }
  gchar* text = NULL;
  gsize length = 0;
  GError* error = NULL;
  if (!g_file_get_contents(argv[1], &text, &length, &error)) {
    fprintf(stderr, "%s\n", error->message);
    g_error_free(error);
    return 2;
  }
  JSCContext* context = jsc_context_new();
  JSCValue* now = jsc_value_new_function(context, "benchNow", G_CALLBACK(bench_now), NULL, NULL, G_TYPE_DOUBLE, 0);
  jsc_context_set_value(context, "benchNow", now);
  JSCValue* idle = jsc_value_new_function(context, "benchIdle", G_CALLBACK(bench_idle), NULL, NULL, G_TYPE_NONE, 0);
  jsc_context_set_value(context, "benchIdle", idle);
  JSCValue* print =
      jsc_value_new_function(context, "print", G_CALLBACK(print_line), NULL, NULL, G_TYPE_NONE, 1, G_TYPE_STRING);
  jsc_context_set_value(context, "print", print);
  JSCValue* result = jsc_context_evaluate_with_source_uri(context, text, (gssize)length, argv[1], 1);
  int status = 0;
  JSCException* exception = jsc_context_get_exception(context);
  if (exception) {
    char* report = jsc_exception_report(exception);
    fprintf(stderr, "%s\n", report);
    g_free(report);
    status = 1;
  }
  g_object_unref(result);
  g_object_unref(print);
  g_object_unref(idle);
  g_object_unref(now);
  g_object_unref(context);
  g_free(text);
  return status;
}
